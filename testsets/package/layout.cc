#include "testsets/package/layout.h"

#include <array>

#include "testsets/package/layouts/layouts.h"

namespace {

// The table, the default first: a new layout is its file, its declaration
// in layouts/layouts.h and its line here.
constexpr std::array kLayouts{
    &kPlainLayout,         // the programs' own files
    &kKattisLayout,        // data/secret/NN.in, .ans and .desc, with the judge's own files
    &kKattis202509Layout,  // the same in the 2025-09 version, NN.yaml
    &kDomjudgeLayout,      // the kattis package zipped with problem.yaml at its root
    &kPolygonLayout,       // problem.xml, tests/NN and NN.a
    &kCmsLayout,           // task.yaml, input/inputN.txt, output/outputN.txt
    &kHackerrankLayout,    // a flat zip of input000.txt and output000.txt ...
};

}  // namespace

std::vector<PackageFile> no_package_files(const ProblemFacts&, const PackageForm&) { return {}; }

std::vector<std::string> no_test_note_paths(int) { return {}; }

std::vector<std::string> no_test_notes(const ProblemFacts&, const TestFigures&) { return {}; }

std::span<const Layout* const> all_layouts() { return kLayouts; }

const Layout* layout_named(std::string_view name) {
  for (const Layout* layout : kLayouts) {
    if (layout->name == name) return layout;
  }
  return nullptr;
}

std::vector<std::string> layout_names() {
  std::vector<std::string> names;
  for (const Layout* layout : kLayouts) names.emplace_back(layout->name);
  return names;
}

std::vector<DefaultFieldEdit> no_field_edits(const ProblemFacts&, const PackageForm&) { return {}; }
