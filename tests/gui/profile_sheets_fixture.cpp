/*
 * Drives the profile's edit sheets inside the full app window. showProfile signs in, shows the
 * app, pushes the profile over home and keeps the name row as the opener; open starts a sheet from
 * it and returns the sheet's task, which the test awaits while type, submit and pressEscape act on
 * the window's widgets. showProfile must run before the others.
 */
#include "profile_sheets_fixture.h"

#include "app/tamrel_app.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/theme/current_theme.h"
#include "core/ui/loading_button.h"
#include "core/ui/modal_overlay.h"
#include "required_child.h"
#include "test_scope.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

void ProfileSheetsFixture::showProfile()
{
    useCatalogue("en");
    CurrentTheme::apply(AppTheme::light());
    signIn(anna);
    showApp().resize(600, 820);
    // The restored session must land on home first, so the pushed profile lies above it on the
    // stack.
    QTRY_COMPARE(router().location(), QStringLiteral("/"));
    router().push(QStringLiteral("/profile"));
    QTRY_VERIFY(isShown(childNamed(window.get(), QStringLiteral("nameRow"))));
    REQUIRE_CHILD(QWidget, nameRow, window.get(), QStringLiteral("nameRow"));
    opener = nameRow;
    opener->setFocus();
}

QCoro::Task<std::optional<bool>> ProfileSheetsFixture::open(Sheet sheet, const QString &currentEmail)
{
    switch (sheet) {
    case Sheet::Name:
        return showEditNameSheet(opener, *scope, anna["full_name"].toString());
    case Sheet::Email:
        return showChangeEmailSheet(opener, *scope, currentEmail);
    case Sheet::Password:
        // Password breaks out to the return below, so every path returns a value; submitButton
        // does the same.
        break;
    }
    return showChangePasswordSheet(opener, *scope);
}

QString ProfileSheetsFixture::submitButton(Sheet sheet)
{
    switch (sheet) {
    case Sheet::Name:
        return QStringLiteral("saveNameButton");
    case Sheet::Email:
        return QStringLiteral("sendConfirmationButton");
    case Sheet::Password:
        break;
    }
    return QStringLiteral("changePasswordButton");
}

bool ProfileSheetsFixture::sheetOpen() const
{
    // Any modal overlay in the window counts as an open sheet, whatever its name.
    return childNamed<ModalOverlay>(window.get(), QString()) != nullptr;
}

void ProfileSheetsFixture::type(const Typing &typing)
{
    for (const auto &[field, text] : typing) {
        REQUIRE_CHILD(QLineEdit, input, window.get(), field + QStringLiteral("Input"));
        // Cleared first, so the typed text replaces the field's content rather than adding to it.
        input->clear();
        QTest::keyClicks(input, text);
    }
}

void ProfileSheetsFixture::submit(Sheet sheet)
{
    REQUIRE_CHILD(LoadingButton, button, window.get(), submitButton(sheet));
    QTest::mouseClick(button, Qt::LeftButton);
}

void ProfileSheetsFixture::pressEscape()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

void ProfileSheetsFixture::switchLanguage(const QString &code)
{
    useCatalogue(code);
    // Flushes the posted retranslation and layout requests now, so the next check already sees the
    // new language.
    QCoreApplication::sendPostedEvents();
}
