#pragma once

class AppScope;
class AuthController;

// Entries that hold one account's data belong to the session they were made in: each new
// sign-in discards them, so no screen shows the previous account's data. Connect it before
// whatever builds screens on the same change of the authentication state; while nobody is
// signed in no screen holds such an entry.
void discardAccountEntriesOnSignIn(AppScope &scope, AuthController &auth);
