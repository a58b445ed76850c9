#pragma once

#include <QString>

// The canonical form of a language code, the one language files are named by: "HU" and
// "hu-HU" give "hu", the legacy "iw" gives "he". Empty when the text names no language.
QString canonicalLanguageCode(const QString &code);
