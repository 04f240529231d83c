// The layouts, each defined in the file of its name beside this one for the
// table of layout.cc, and the rules of names some of them share.
#pragma once

#include <string>
#include <string_view>

#include "testsets/package/layout.h"

extern const Layout kPlainLayout;
extern const Layout kKattisLayout;
extern const Layout kKattis202509Layout;
extern const Layout kDomjudgeLayout;
// The folders of a kattis package, which a domjudge package has too.
extern const std::span<const std::string_view> kKattisFolders;
extern const Layout kPolygonLayout;
extern const Layout kCmsLayout;
extern const Layout kHackerrankLayout;

// number written with at least width digits: "07".
std::string zero_padded(int number, std::size_t width);

// The layouts that keep the inputs and the answers in folders of their own:
// those folders, and a test's file there, numbered as the layout numbers
// it: "input/input6.txt", "output/output06.txt".
extern const std::string_view kInputOutputFolders[2];
std::string input_output_path(std::string_view number, FileKind kind);
