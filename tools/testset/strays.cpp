// A recursive walk with lstat; owned files by path, kept ones by device and inode.
#include "tools/testset/strays.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "tools/testset/files.h"

namespace {

// Finds files that nothing accounts for by listing what is there and removing what is owned or
// kept. The walk collects paths relative to the top folder, the same form in which records name
// their files, so owned ones are matched by string. Kept files are named from elsewhere and are
// matched by device and inode. Links to folders are listed as files and not followed, so the walk
// cannot loop through them.
void walk(const std::string &folder, const std::string &relative, std::vector<std::string> &found) {
  for (const std::string &name : folder_names(folder + "/" + relative)) {
    const std::string path = relative.empty() ? name : relative + "/" + name;
    struct stat status;
    // An entry that cannot be examined, such as one removed since the listing, is passed over.
    if (lstat((folder + "/" + path).c_str(), &status) != 0) continue;
    if (!S_ISDIR(status.st_mode))
      found.push_back(path);
    else if (path != ".testset")
      walk(folder, path, found);
  }
}

}  // namespace

std::vector<std::string> stray_files(const std::string &folder, Layout layout,
                                     const std::vector<TestRecord> &records,
                                     const std::vector<std::string> &kept) {
  std::set<std::string> owned = {"SHA256SUMS", "tests.json"};
  for (const std::string &path : skeleton_files(layout)) owned.insert(path);
  for (const TestRecord &record : records) owned.insert({record.input, record.answer});
  std::set<std::pair<dev_t, ino_t>> kept_files;
  for (const std::string &path : kept) {
    struct stat status;
    // A kept path that does not exist is simply left out.
    if (stat(path.c_str(), &status) == 0) kept_files.insert({status.st_dev, status.st_ino});
  }
  std::vector<std::string> found;
  if (layout == Layout::kattis) {
    for (const char *part : {"data", "input_validators", "output_validators"})
      if (exists(folder + "/" + part)) walk(folder, part, found);
  } else {
    walk(folder, "", found);
  }
  std::vector<std::string> strays;
  for (const std::string &path : found) {
    struct stat status;
    // Here stat follows links, so a link to a kept file counts as kept.
    const bool kept_file = stat((folder + "/" + path).c_str(), &status) == 0 &&
                           kept_files.count({status.st_dev, status.st_ino}) != 0;
    if (owned.count(path) == 0 && !kept_file) strays.push_back(path);
  }
  std::sort(strays.begin(), strays.end());
  strays.erase(std::unique(strays.begin(), strays.end()), strays.end());
  return strays;
}

bool is_left_temporary(const std::string &path) {
  // ".NAME.tmp-XXXXXX", as tools/common/checked_file.cpp names them.
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::size_t mark = name.rfind(".tmp-");
  // The 11 is the five characters of ".tmp-" and six more: in ".07.in.tmp-Ab12Cd" the mark is at 6
  // and the length is 17.
  return name.size() > 1 && name[0] == '.' && mark != std::string::npos && mark > 0 &&
         name.size() == mark + 11;
}
