// The report as one self-contained HTML page: its style inline, its plots inline SVG, no script,
// font or any other file. Linear in tests x submissions, and in the pictures' size.
#pragma once

#include <string>

#include "tools/testset/report/model.h"

std::string report_page(const ReportModel &model);
