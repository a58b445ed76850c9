/*
 * A fixed clock and one canned device entry for the sessions-section tests, with a helper that
 * shows the section alone in a signed-in window.
 */
#include "sessions_section_fixture.h"

#include "features/profile/presentation/widgets/sessions_section.h"

#include <QDateTime>
#include <QVBoxLayout>

namespace {

// Entries are stamped two minutes before this time and the section reads the same time as its
// clock, so each run shows the same relative age.
const QDateTime now(QDate(2024, 4, 4), QTime(10, 30));

} // namespace

QJsonObject session(const QString &id, const QString &device, bool current)
{
    return {{"id", id}, {"device", device}, {"platform", "Windows"}, {"ip_address", "203.0.113.7"},
            {"last_seen", now.addSecs(-120).toString(Qt::ISODate)}, {"current", current}};
}

void showSessionsSection(GuiFixture &fixture, const StubHttpServer::Reply &sessions)
{
    // Registered before sign-in and before the section exists, so the section's request for the
    // list finds this answer.
    fixture.server->on("GET", "/auth/sessions", sessions);
    fixture.signIn(QJsonObject{{"id", 7}, {"email", "anna@example.hu"}});
    fixture.window->resize(640, 600);
    auto *column = new QVBoxLayout(fixture.window.get());
    column->addWidget(new SessionsSection(*fixture.scope, [] { return now; }));
    column->addStretch();
    fixture.window->show();
}
