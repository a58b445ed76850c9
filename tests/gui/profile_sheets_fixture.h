#pragma once

#include "features/profile/presentation/widgets/profile_sheets.h"
#include "gui_fixture.h"
#include "profile_screen_fixture.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

enum class Sheet { Name, Email, Password };

// What the user types, field by field, in order.
using Typing = QList<std::pair<QString, QString>>;

// The profile's edit sheets, opened from the profile screen of a signed-in window.
class ProfileSheetsFixture : public GuiFixture
{
public:
    // Signed in as Anna, in English and the light theme, the window shows the profile on top of
    // home, as when the user opened it; the name row has the focus.
    void showProfile();

    QCoro::Task<std::optional<bool>> open(Sheet sheet, const QString &currentEmail = anna["email"].toString());
    static QString submitButton(Sheet sheet);
    bool sheetOpen() const;

    // Replaces what each field holds, as the user would.
    void type(const Typing &typing);
    void submit(Sheet sheet);
    static void pressEscape();

    // The catalogue's change and the layouts it asks for are posted; they are done before a
    // check or a picture looks at the result.
    static void switchLanguage(const QString &code);

    // The name row; the profile screen may rebuild its rows when the user changes.
    QPointer<QWidget> opener;
};
