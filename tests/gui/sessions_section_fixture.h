#pragma once

#include "gui_fixture.h"
#include "stub_http_server.h"

#include <QJsonObject>
#include <QString>

// A device as the service lists it: on Windows at 203.0.113.7, last seen two minutes ago.
QJsonObject session(const QString &id, const QString &device, bool current);

// Signs in and shows the devices' section alone in the fixture's window, the list answered as
// given; the section's clock stands still, so the devices' times read the same in every run.
void showSessionsSection(GuiFixture &fixture, const StubHttpServer::Reply &sessions);
