#pragma once

#include "core/ui/form_submission.h"
#include "core/ui/modal_content.h"

#include <QCoroTask>
#include <QString>

class ErrorBanner;
class LoadingButton;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

// What the profile's edit sheets share, top to bottom: a grab bar, the title, the banner with
// the sheet's last failure and the sheet's form. A sheet closes itself only once its request
// succeeded; the user's dismissal closes it without a result.
class SheetFrame : public ModalContent
{
    Q_OBJECT

public:
    explicit SheetFrame(const QString &name, QWidget *parent = nullptr);

protected:
    // Shown at the top, and what screen readers announce the sheet as.
    void setHeading(const QString &heading);
    // The sheet's form, part by part, each gap pixels below the one before.
    void addToForm(QWidget *part, int gap = 0);
    ErrorBanner *banner() const { return m_banner; }

    // Runs the sheet's request with button busy and a failure in the banner, an ApiException's
    // message or else fallback, with the focus on fieldToFix, or under the fields the refusal
    // names; then closes the sheet with true if it succeeded and the user has not dismissed the
    // sheet meanwhile.
    QCoro::Task<> send(LoadingButton *button, QWidget *fieldToFix, QString fallback, SubmitOperation operation,
                       RequestFields fields = {});

    // Sets every text from the catalogue in force; runs again when the language changes.
    virtual void retranslate() = 0;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_column;
    QLabel *m_heading;
    ErrorBanner *m_banner;
    QSpacerItem *m_bannerGap;
};
