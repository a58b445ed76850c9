#pragma once

#include "app/launch_window.h"
#include "app/tamrel_app.h"
#include "core/device/network_info_service.h"
#include "core/scope/app_scope.h"
#include "core/storage/secure_store.h"

#include <QCoroTask>
#include <QUrl>

#include <memory>
#include <vector>

// What start-up takes from outside: main() gives the build's settings and the platform's
// secure store, tests their own. The platform's other parts are chosen here.
struct StartupSettings
{
    std::shared_ptr<SecureStore> store;
    QUrl jsonEchoUrl;
    QUrl textEchoUrl;
    TransferTimeouts echoTimeouts = NetworkInfoService::defaultTimeouts;
    // A PEM file of certificate authorities trusted besides the system's; none when empty.
    QString trustedCaFile = {};
    // Entries the registry takes instead of their defaults.
    std::vector<ProviderOverride> overrides = {};
};

// The registry and the root window that reads from it; the window goes first. Until the root
// window is up, the launch window stands in for it.
struct RunningApp
{
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TamrelApp> root;
    std::unique_ptr<LaunchWindow> launch;
};

// Shows the launch window, gathers the device facts and the public address, builds the
// registry with them, puts the theme and the language in force and shows the root window in
// the launch window's place.
QCoro::Task<> startApp(StartupSettings settings, RunningApp &app);
