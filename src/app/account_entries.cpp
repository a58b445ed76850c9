/*
 * Watches the authentication controller and discards the scope's account entries on each change
 * from not signed in to signed in.
 */
#include "app/account_entries.h"

#include "core/scope/app_scope.h"
#include "features/auth/application/auth_controller.h"

void discardAccountEntriesOnSignIn(AppScope &scope, AuthController &auth)
{
    QObject::connect(&auth, &AuthController::stateChanged, &auth,
                     [&scope, &auth, wasSignedIn = auth.state().status() == AuthStatus::Authenticated]() mutable {
                         const bool signedIn = auth.state().status() == AuthStatus::Authenticated;
                         // wasSignedIn starts at the status seen at connect time, so a change that
                         // stays signed in discards nothing.
                         if (signedIn && !wasSignedIn)
                             scope.discardAccountEntries();
                         wasSignedIn = signedIn;
                     });
}
