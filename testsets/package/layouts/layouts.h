// The layouts, each defined in the file of its name beside this one, for
// the table of layout.cc.
#pragma once

#include "testsets/package/layout.h"

extern const Layout kPlainLayout;
extern const Layout kKattisLayout;
extern const Layout kPolygonLayout;
extern const Layout kCmsLayout;
extern const Layout kHackerrankLayout;
