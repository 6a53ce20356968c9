// Graphviz's SVG starts with a prolog and a doctype that are not allowed inside an HTML body;
// the picture starts at its <svg> element. Its ids (graph0, node1, ...) are the same in every
// picture, and one page needs them unique: each gets its test's name in front.
#include "tools/testset/report/pictures.h"

#include "tools/common/checked_file.h"
#include "tools/common/process.h"
#include "tools/common/scratch.h"
#include "tools/testset/report/html.h"

namespace {

bool ran_well(const ChildExit &exit) { return exit.started && exit.status == 0; }

}  // namespace

std::map<std::string, std::string> small_test_pictures(const std::string &folder,
                                                       const std::vector<TestRecord> &records) {
  std::map<std::string, std::string> pictures;
  const std::string dot = program_on_path("dot");
  if (dot.empty()) return pictures;
  const std::string validate = sibling_tool("validate");
  const ScratchFolder scratch;
  ChildLimits limits;
  limits.wall_seconds = 30;
  for (const TestRecord &record : records) {
    if (record.n > most_report_picture_vertices) continue;
    const std::string graph = scratch / "picture.dot", drawing = scratch / "picture.svg";
    if (!ran_well(
            run_child({{validate, "--dot", folder + "/" + record.input}, "", graph, "", limits})) ||
        !ran_well(run_child({{dot, "-Tsvg", graph}, "", drawing, "", limits})))
      continue;
    const std::string svg = read_whole_file(drawing);
    const std::size_t start = svg.find("<svg");
    if (start == std::string::npos) continue;
    std::string picture;
    const std::string id = " id=\"";
    for (std::size_t at = start;;) {
      const std::size_t next = svg.find(id, at);
      picture += svg.substr(at, next - at);
      if (next == std::string::npos) break;
      picture += id + "test" + escape_html(record.name) + "-";
      at = next + id.size();
    }
    pictures[record.name] = picture;
  }
  return pictures;
}
