#include "testsets/package/layout.h"

#include <array>

#include "testsets/package/layouts/layouts.h"

namespace {

// The table: a new layout is one line here.
constexpr std::array<const Layout*, 5> kLayouts{&kPlainLayout, &kKattisLayout, &kPolygonLayout,
                                                &kCmsLayout, &kHackerrankLayout};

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
