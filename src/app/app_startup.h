#pragma once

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
    // Entries the registry takes instead of their defaults.
    std::vector<ProviderOverride> overrides = {};
};

// The registry and the root window that reads from it; the window goes first.
struct RunningApp
{
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<TamrelApp> root;
};

// Gathers the device facts and the public address, builds the registry with them, puts the
// theme and the language in force and shows the root window.
QCoro::Task<> startApp(StartupSettings settings, RunningApp &app);
