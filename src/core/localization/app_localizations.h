#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <utility>

// The translation catalogue. (Language list only for now; the catalogue itself follows.)
class AppLocalizations
{
public:
    // Language code and display name, in the order the languages are offered.
    using Language = std::pair<QString, QString>;

    static QCoro::Task<> loadSupportedLanguages();
    static const QList<Language> &supportedLanguages();
};
