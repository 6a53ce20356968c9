// The files are read here; the page is drawn from the model alone.
#include "tools/testset/report.h"

#include <optional>

#include "tools/common/checked_file.h"
#include "tools/testset/files.h"
#include "tools/testset/manifest.h"
#include "tools/testset/report/model.h"
#include "tools/testset/report/page.h"
#include "tools/testset/report/pictures.h"

namespace {

// The folder's own name, as the page's title.
std::string folder_name(const std::string &folder) {
  std::string path = absolute(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

void write_report(const std::string &folder, const std::string &output,
                  const std::string &results) {
  const std::vector<TestRecord> records = read_manifest(folder);
  std::optional<RunResults> run;
  if (!results.empty()) run = read_run_results(results);
  const ReportModel model = report_model("Test report: " + folder_name(folder), records, run,
                                         small_test_pictures(folder, records));
  write_file_atomically(output, report_page(model));
}
