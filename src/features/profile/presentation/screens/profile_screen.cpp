#include "features/profile/presentation/screens/profile_screen.h"

#include "core/localization/app_localizations.h"
#include "core/router/app_router.h"
#include "core/ui/title_bar.h"

#include <QVBoxLayout>

ProfileScreen::ProfileScreen(AppScope &scope, QWidget *parent)
    : TranslatedWidget(parent)
    , m_titleBar(new TitleBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleBar);
    layout->addStretch();

    AppRouter &router = scope.read(routerProvider);
    m_titleBar->setBackVisible(router.canPop());
    connect(m_titleBar, &TitleBar::backRequested, &router, &AppRouter::pop);
    retranslate();
}

void ProfileScreen::retranslate()
{
    m_titleBar->setTitle(AppLocalizations::of().t(u"profile.title"));
}
