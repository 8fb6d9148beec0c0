#pragma once

#include <QString>

namespace zant::files {

// Maps a Windows path text of the system to a Linux path:
//  - `X:\ZANT_Caja_8\rest` (any drive, any case) -> `<installRoot>rest`;
//  - any other `X:\rest` -> `/rest`;
//  - `\\SERVER\share\rest` -> `<folder>/rest`, the folder given by the installation setting
//    `UNC.<SERVER>.<share>` (server and share compared without regard to case); an unmapped
//    prefix throws FileError naming it;
//  - `.\file` and other relative texts stay relative to the current folder;
//  - Linux paths (starting with '/') are returned unchanged.
// Separators become '/', repeated separators collapse and a trailing one is kept: folder texts
// keep it.
QString mapWindowsPath(const QString& text);

// The existing path whose components match `path` without regard to case (an exact match is
// tried first), or an empty text when there is none. The Windows original found its files
// whatever the case its texts gave.
QString findFileCaseInsensitive(const QString& path);

} // namespace zant::files
