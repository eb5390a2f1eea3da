// Files the documents fetch from the web.
#include "app/DocumentDownloads.h"

#include "formats/DocFileServices.h"
#include "foundation/Seam.h"
#include "foundation/files/HttpDownload.h"

bool DownloadForDocument(const std::string& url, const std::string& file) {
    const TDocFileServices& files = Answers<TDocFileServices>();
    const bool quiet = (files.quiet && files.quiet()) || (files.silent && files.silent());
    return DownloadUrl(url, dfStatusBar | (quiet ? dfQuiet : 0u), file);
}
