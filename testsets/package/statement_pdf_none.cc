// The statement PDF where Pango and cairo are not built (the Windows build,
// until the PDF is written without them): none is made, which the layouts
// that hold one take as "cairo cannot make it".
#include "testsets/package/statement_pdf.h"

std::string statement_pdf(std::string_view) { return {}; }
