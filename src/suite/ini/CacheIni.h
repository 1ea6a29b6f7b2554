#pragma once

#include "ContenutoIni.h"

#include <QString>
#include <memory>

// Parsed ini files kept between reads. A file is read again whenever its identity (device,
// inode, size, modification and change times) differs from the one cached, and also while it
// was modified too recently to trust the timestamps: the clock behind them is coarse, and
// another process may rewrite the file twice within one tick. It is parsed again only when
// its bytes changed.
class CacheIni
{
public:
    // The content of the file; an empty content when it is missing or unreadable, as the
    // profile calls read such a file.
    static std::shared_ptr<const ContenutoIni> contenuto(const QString &percorso);
    static void dimentica(const QString &percorso);
};
