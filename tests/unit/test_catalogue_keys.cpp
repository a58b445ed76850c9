#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

// Holds the shipped catalogues to what the screens use: every language offered carries every
// key, with exactly the placeholders the code fills in, and both forms of every counted text.
class TestCatalogueKeys : public QObject
{
    Q_OBJECT

private:
    const QDir sourceDir{QStringLiteral(OBRALIN_SOURCE_DIR)};

    QJsonObject readObject(const QString &relativePath)
    {
        QFile file(sourceDir.filePath(relativePath));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QStringList offeredLanguages() { return readObject("core/localization/i18n/languages.json").keys(); }

    QJsonObject catalogueOf(const QString &language)
    {
        return readObject(QStringLiteral("core/localization/i18n/%1.json").arg(language));
    }

    // The text of every source file.
    QStringList sources() const
    {
        QStringList texts;
        QDirIterator files(sourceDir.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                texts.append(QString::fromUtf8(file.readAll()));
        }
        return texts;
    }

    // A key literal, bare, as a UTF-16 literal or in QStringLiteral. Written as plain literals
    // here and below: moc loses the class after a raw string with a delimiter (R"re(...)re").
    static inline const QString keyLiteral = QStringLiteral("(?:u|QStringLiteral\\()?\"([A-Za-z]+\\.[A-Za-z0-9.]+)\"");

    // Key literals handed to the named lookups in the source: the first argument of a call, or
    // both outcomes of a conditional that is the first argument.
    static QSet<QString> keysIn(const QString &source, const QString &lookups)
    {
        const QRegularExpression call(QStringLiteral(R"(\b(?:%1)\(\s*%2)").arg(lookups, keyLiteral));
        // The condition may call functions, without nesting further.
        const QRegularExpression choosingCall(
            QStringLiteral("\\b(?:%1)\\(\\s*(?:[^;?()\"]|\\([^;()]*\\))*\\?\\s*%2\\s*:\\s*%2").arg(lookups, keyLiteral));
        QSet<QString> keys;
        for (const QRegularExpressionMatch &match : call.globalMatch(source))
            keys.insert(match.captured(1));
        for (const QRegularExpressionMatch &match : choosingCall.globalMatch(source))
            keys << match.captured(1) << match.captured(2);
        return keys;
    }

    // Key literals that a conditional chooses between wherever it stands, as when the key is
    // kept in a variable first and looked up later.
    static QSet<QString> keysChosenIn(const QString &source)
    {
        const QRegularExpression outcome(QStringLiteral(R"((?:\?|(?<!:):(?!:))\s*%1)").arg(keyLiteral));
        QSet<QString> keys;
        for (const QRegularExpressionMatch &match : outcome.globalMatch(source))
            keys.insert(match.captured(1));
        return keys;
    }

    static QSet<QString> keysNamedIn(const QString &source) { return keysIn(source, allLookups) + keysChosenIn(source); }

    static inline const QString allLookups = QStringLiteral("t|format|plural");

    // Key literals handed to the named lookups anywhere in the sources.
    QSet<QString> keysUsedByTheCode(const QString &lookups = allLookups) const
    {
        QSet<QString> keys;
        for (const QString &source : sources())
            keys += keysIn(source, lookups);
        return keys;
    }

    static QSet<QString> placeholdersIn(const QString &text)
    {
        static const QRegularExpression placeholder(QStringLiteral(R"(\{(\w+)\})"));
        QSet<QString> names;
        for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
            names.insert(match.captured(1));
        return names;
    }

    // Every key the screens show.
    static inline const QStringList keyTable{
        "app.title", "auth.loginTitle", "auth.loginSubtitle", "auth.login", "auth.forgotPassword",
        "auth.noAccount", "auth.registerCta", "auth.registerTitle", "auth.registerSubtitle", "auth.register",
        "auth.fullNameHint", "auth.confirmPassword", "auth.confirmPasswordHint", "auth.passwordMinHint",
        "auth.hasAccount", "auth.loginCta", "auth.password", "auth.emailHint", "auth.fullName",
        "auth.nameFieldLabel", "auth.passwordBullets", "auth.loginBack", "common.email", "common.cancel",
        "common.copy", "common.retry", "common.save", "common.unknown", "forgot.title", "forgot.subtitle",
        "forgot.send", "forgot.sentTitle", "forgot.sentSubtitle", "home.profile", "home.greeting",
        "home.fallbackUser", "home.dashboardPlaceholder", "home.logout", "language.device", "profile.title",
        "profile.loadError", "profile.account", "profile.name", "profile.nameEmpty", "profile.nameUpdated",
        "profile.emailAddress", "profile.emailChangeSent", "profile.security", "profile.changePassword",
        "profile.changePasswordHint", "profile.passwordChanged", "profile.twoFactor", "profile.enabled",
        "profile.disabled", "profile.twoFactorEnabled", "profile.twoFactorDisabled", "profile.appearance",
        "profile.theme", "profile.language", "profile.session", "profile.exampleName", "profile.memberSince",
        "profile.imageLoadError", "sessions.title", "sessions.refresh", "sessions.empty",
        "sessions.loadError", "sessions.currentDevice", "sessions.now", "sessions.minutesAgo",
        "sessions.hoursAgo", "sessions.daysAgo", "sessions.revoke", "sessions.revokeSuccess",
        "sessions.revokeOthers", "sessions.revokeOthersTitle", "sessions.revokeOthersBody",
        "sessions.revokeOthersSuccess", "sheets.editNameTitle", "sheets.nameSaveError",
        "sheets.editEmailTitle", "sheets.newEmail", "sheets.emailChangeInfo", "sheets.emailAlreadyCurrent",
        "sheets.emailChangeError", "sheets.sendConfirmation", "sheets.currentPassword", "sheets.newPassword",
        "sheets.confirmNewPassword", "sheets.passwordChangeError", "theme.systemMode", "theme.lightMode",
        "theme.darkMode", "theme.device", "theme.light", "theme.dark", "twoFactor.title",
        "twoFactor.setupInfo", "twoFactor.manualKey", "twoFactor.keyCopied", "twoFactor.enable",
        "twoFactor.codeRequired", "twoFactor.verifyError", "twoFactor.setupStartError",
        "twoFactor.unknownError", "twoFactor.recoveryTitle", "twoFactor.recoveryInfo", "twoFactor.copyAll",
        "twoFactor.codesCopied", "twoFactor.done", "twoFactor.disable", "twoFactor.disableTitle",
        "twoFactor.disableInfo", "twoFactor.disableError", "validators.required", "validators.emailRequired",
        "validators.emailInvalid", "validators.passwordRequired", "validators.passwordLength",
        "validators.passwordMismatch", "verify.title", "verify.subtitle", "verify.emailFallback",
        "verify.continueLogin", "verify.resend", "verify.resent"
    };

    // Keys the app adds for what the desktop needs beyond the table: the router's error view
    // and its way home, the back button of screens opened on top of another, what a secret
    // field's reveal button, a progress indicator and the avatar say to screen readers, the
    // avatar's refusal of a picture too large, the sessions' messages and buttons that name the
    // device or count them, a device's address with its last activity, the copy button of the
    // two-factor key, the fixed messages of failed exchanges, the sign-in's step for a two-factor
    // code, a sign-out the store refused, the profile's refresh button with its key, and the
    // recovery codes' count, its warning and the dialog that renews them.
    static inline const QStringList addedKeys{"router.pageNotFound", "router.goHome", "sessions.revokeSuccessNamed",
                                               "sessions.revokeDevice", "sessions.details", "twoFactor.copyKey",
                                               "sessions.revokeOthersBodyCount", "common.back", "auth.showField", "profile.imageTooLarge",
                                               "auth.hideField", "common.loading", "profile.changeAvatar", "twoFactor.codeLabel",
                                               "twoFactor.qrCode", "twoFactor.qrCodeError", "twoFactor.copyLink",
                                               "twoFactor.linkCopied",
                                               "twoFactor.saveAs", "twoFactor.print", "twoFactor.codesFileName",
                                               "twoFactor.codesSaved", "twoFactor.saveError", "errors.timeout",
                                               "errors.badCertificate", "errors.cancelled", "errors.connectionFailed",
                                               "errors.unknown", "errors.wrongCredentials", "auth.oneTimeCodeInfo",
                                               "auth.recoveryCodeInfo", "auth.useRecoveryCode", "auth.useOneTimeCode",
                                               "auth.recoveryCodeLabel", "auth.recoveryCodeRequired",
                                               "auth.recoveryCodeUsed", "auth.signOutFailed", "auth.signedOutElsewhere",
                                               "profile.refresh",
                                               "profile.refreshWithShortcut", "profile.newRecoveryCodes",
                                               "profile.recoveryCodesLeft", "profile.recoveryCodesLow",
                                               "profile.recoveryCodesRenewed", "twoFactor.newCodesInfo", "twoFactor.newCodes",
                                               "twoFactor.newCodesError"};

    static QSet<QString> allKeys()
    {
        return QSet<QString>(keyTable.cbegin(), keyTable.cend()) + QSet<QString>(addedKeys.cbegin(), addedKeys.cend());
    }

    // The placeholders the code fills in; every other key takes none.
    static inline const QHash<QString, QSet<QString>> placeholderTable{
        {"auth.showField", {"label"}},
        {"auth.hideField", {"label"}},
        {"home.greeting", {"name"}},
        {"profile.memberSince", {"year"}},
        {"profile.refreshWithShortcut", {"shortcut"}},
        {"profile.imageTooLarge", {"megapixels"}},
        {"profile.recoveryCodesLeft", {"count", "left"}},
        {"sessions.minutesAgo", {"count"}},
        {"sessions.hoursAgo", {"count"}},
        {"sessions.daysAgo", {"count"}},
        {"sessions.revokeSuccessNamed", {"device"}},
        {"sessions.revokeDevice", {"device"}},
        {"sessions.details", {"address", "lastSeen"}},
        {"sessions.revokeOthersBodyCount", {"count"}},
        {"validators.required", {"label"}},
    };

    // The texts that carry a count: each has a form for one and one for other counts.
    static inline const QSet<QString> countedKeys{"sessions.minutesAgo", "sessions.hoursAgo", "sessions.daysAgo",
                                                  "sessions.revokeOthersBodyCount", "profile.recoveryCodesLeft"};

    // The text of a key, or each form of a counted one, is there with the placeholders the
    // code fills in; the form for one may spell the number out instead.
    static void verifyText(const QString &language, const QString &key, const QJsonValue &value)
    {
        const QSet<QString> placeholders = placeholderTable.value(key);
        const auto verifyForm = [&](const QString &where, const QJsonValue &text, bool mayOmitPlaceholders) {
            QVERIFY2(text.isString() && !text.toString().trimmed().isEmpty(), qPrintable(where + " lacks a text"));
            const QSet<QString> found = placeholdersIn(text.toString());
            QVERIFY2(found == placeholders || (mayOmitPlaceholders && placeholders.contains(found)),
                     qPrintable(QStringLiteral("%1: \"%2\" has other placeholders than the code fills in")
                                    .arg(where, text.toString())));
        };
        const QString where = language + QLatin1Char(' ') + key;
        if (!countedKeys.contains(key)) {
            verifyForm(where, value, false);
            return;
        }
        verifyForm(where + " (one)", value.toObject().value("one"), true);
        verifyForm(where + " (other)", value.toObject().value("other"), false);
    }

private slots:
    void tableHoldsEveryKeyOnce()
    {
        QCOMPARE(keyTable.size(), 126);
        QCOMPARE(QSet<QString>(keyTable.cbegin(), keyTable.cend()).size(), keyTable.size());
    }

    void findsTheKeysTheCodeNames_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("looked up") << R"(label->setText(texts.t(u"profile.title"));)" << QStringList{"profile.title"};
        QTest::newRow("filled in") << R"(l10n.format(QStringLiteral("home.greeting"), {{"name", name}}))"
                                   << QStringList{"home.greeting"};
        QTest::newRow("counted") << R"(texts.plural("sessions.daysAgo", days))" << QStringList{"sessions.daysAgo"};
        QTest::newRow("chosen in the call") << R"(setTitle(l10n.t(isSent() ? u"forgot.sentTitle" : u"forgot.title"));)"
                                            << QStringList{"forgot.sentTitle", "forgot.title"};
        QTest::newRow("chosen over lines") << "m_info->setText(texts.t(m_recovery\n    ? u\"auth.recoveryCodeInfo\"\n    : u\"auth.oneTimeCodeInfo\"));"
                                           << QStringList{"auth.recoveryCodeInfo", "auth.oneTimeCodeInfo"};
        QTest::newRow("chosen before the call")
            << "const char16_t *key = obscured ? u\"auth.showField\" : u\"auth.hideField\";\nreturn texts.format(key, {});"
            << QStringList{"auth.showField", "auth.hideField"};
        QTest::newRow("neither looked up nor chosen")
            << R"(setObjectName(sent ? "sentTitle" : "title"); const auto file = "languages.json";)" << QStringList{};
    }

    // A key the table lacks is only caught where the scan of the sources sees it.
    void findsTheKeysTheCodeNames()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        QCOMPARE(keysNamedIn(source), QSet<QString>(keys.cbegin(), keys.cend()));
    }

    void codeUsesOnlyKeysOfTheTable()
    {
        const QSet<QString> table = allKeys();
        QSet<QString> used;
        for (const QString &source : sources())
            used += keysNamedIn(source);
        for (const QString &key : used)
            QVERIFY2(table.contains(key), qPrintable(QStringLiteral("the code uses \"%1\", which no catalogue must hold").arg(key)));
    }

    void countedTextsAreLookedUpByTheirCount()
    {
        QCOMPARE(keysUsedByTheCode(QStringLiteral("plural")), countedKeys);
        QVERIFY(!keysUsedByTheCode(QStringLiteral("t|format")).intersects(countedKeys));
    }

    void everyLanguageHasEveryKeyWithItsPlaceholders_data()
    {
        QTest::addColumn<QString>("language");
        QVERIFY(!offeredLanguages().isEmpty());
        for (const QString &language : offeredLanguages())
            QTest::newRow(qPrintable(language)) << language;
    }

    void everyLanguageHasEveryKeyWithItsPlaceholders()
    {
        QFETCH(QString, language);
        const QJsonObject catalogue = catalogueOf(language);
        for (const QString &key : allKeys()) {
            QVERIFY2(catalogue.contains(key), qPrintable(language + " lacks " + key));
            verifyText(language, key, catalogue.value(key));
            if (QTest::currentTestFailed())
                return;
        }
        const QSet<QString> table = allKeys();
        for (const QString &key : catalogue.keys())
            QVERIFY2(table.contains(key), qPrintable(QStringLiteral("%1 holds \"%2\", which nothing shows").arg(language, key)));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueKeys)
#include "test_catalogue_keys.moc"
