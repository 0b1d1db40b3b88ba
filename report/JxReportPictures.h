#pragma once
// The report document's side of pictures loaded by URL: the engine's
// picture fetch reads the document's image paths and downloads through it.
#include "report/engine/pictures/IPictureDownloader.h"

#include <memory>

class TJxReport;

// Answers for report through its ImagePath, SetImagePath and SendStream.
// The report must outlive the answer.
std::unique_ptr<IPictureDownloader> JxReportPictureDownloader(TJxReport& report);
