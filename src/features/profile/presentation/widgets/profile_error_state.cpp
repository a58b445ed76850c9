/*
 * Builds the profile's failure state: a cloud icon, a wrapping centred message and a filled retry
 * button, stacked between two stretches so that the group sits in the middle of whatever height it
 * gets. setMessage sets the text and announces it through AccessibleNotice. A click on the button
 * is passed on as retryRequested. retranslate refreshes only the button's label, since the message
 * is always set from outside.
 */
#include "features/profile/presentation/widgets/profile_error_state.h"

#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/ui/accessible_notice.h"
#include "core/ui/form_button.h"
#include "core/ui/icon_view.h"
#include "core/ui/icons.h"

#include <QLabel>
#include <QVBoxLayout>

ProfileErrorState::ProfileErrorState(QWidget *parent)
    : TranslatedWidget(parent)
    , m_message(new QLabel(this))
    , m_retry(new FormButton(QStringLiteral("profileRetryButton"), FormButton::Look::Filled, this))
{
    // The failure replaces the content where the focus was; screen readers hear it come.
    AccessibleNotice::install(m_message);
    setObjectName(QStringLiteral("profileErrorState"));
    m_message->setObjectName(QStringLiteral("profileErrorMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Plain text, so a message that holds markup characters is shown exactly as written.
    m_message->setTextFormat(Qt::PlainText);
    m_retry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch();
    column->addWidget(new IconView(Icons::icon(Icon::CloudOff, &AppTheme::neutralGrey), 48, this), 0, Qt::AlignHCenter);
    column->addWidget(m_message);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch();
    connect(m_retry, &QPushButton::clicked, this, &ProfileErrorState::retryRequested);
    retranslate();
}

void ProfileErrorState::setMessage(const QString &message)
{
    m_message->setText(message);
    AccessibleNotice::show(m_message, message);
}

void ProfileErrorState::retranslate()
{
    m_retry->setLabel(AppLocalizations::of().t(u"common.retry"));
}
