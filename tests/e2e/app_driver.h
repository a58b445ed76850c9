#pragma once

#include "app/tamrel_app.h"
#include "core/scope/app_scope.h"
#include "in_memory_secure_store.h"
#include "local_account_service.h"
#include "required_child.h"

#include <QSslConfiguration>
#include <QString>

#include <memory>

// The app's real window against the local account service, driven as a user would: typing
// into fields and pressing buttons of the screen shown. Its store stands for the machine's, so
// a second start() is a restart of the app.
class AppDriver
{
public:
    explicit AppDriver(const obralin::testing::LocalAccountService &service);
    ~AppDriver();

    void start();
    AppScope &scope() const { return *m_scope; }
    QString location() const;
    InMemorySecureStore &store() const { return *m_store; }

    // The window, in which REQUIRE_CHILD finds a widget of the screen shown (Among::Shown).
    QWidget *window() const { return m_window.get(); }
    // The visible widget of that name on the screen now shown, or none.
    template<typename Widget>
    Widget *onScreen(const QString &name) const
    {
        return childNamed<Widget>(m_window.get(), name, Among::Shown);
    }
    // The text of the visible label of that name; empty while there is none, so a test can wait
    // for the label to come and say something.
    QString labelText(const QString &name) const;

    // Replaces the text of the field (objectName field + "Input") by typing.
    void type(const QString &field, const QString &text) const;
    void press(const QString &button) const;
    // From the sign-in screen to the home screen.
    void signIn(const QString &email, const QString &password) const;
    // From the home screen to the profile, through the avatar.
    void openProfile() const;
    // Registers an account and confirms its address through the mailed link, from the
    // sign-in screen and back to it.
    void signUp(const QString &fullName, const QString &email, const QString &password) const;

private:
    const obralin::testing::LocalAccountService &m_service;
    QSslConfiguration m_tls;
    std::shared_ptr<InMemorySecureStore> m_store = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<TamrelApp> m_window;
};

// Another installation of the app signed in to the account, as a second computer would be, for
// as long as the caller keeps its registry.
std::unique_ptr<AppScope> signInElsewhere(const obralin::testing::LocalAccountService &service, const QString &email,
                                          const QString &password, const QString &model);
