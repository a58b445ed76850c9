/*
 * Opens a modal and turns its closing into an awaited result. show() keeps an Outcome on the
 * coroutine frame and connects it to the content before the overlay is built, then waits for the
 * Outcome's single settled signal. The overlay parents itself to the window and deletes itself, so
 * nothing here keeps hold of it.
 */
#include "core/ui/modal_host.h"

#include "core/ui/modal_content.h"
#include "core/ui/modal_overlay.h"

#include <QCoroSignal>

namespace {

// Carries a modal's result to the coroutine that opened it. It lives in that coroutine, so
// the awaited signal arrives also when the window, and the content with it, goes first.
class Outcome : public QObject
{
    Q_OBJECT

public:
    explicit Outcome(ModalContent *content)
    {
        connect(content, &ModalContent::closed, this, &Outcome::settle);
        connect(content, &QObject::destroyed, this, [this] { settle(std::nullopt); });
    }

signals:
    void settled(std::optional<bool> result);

private:
    void settle(std::optional<bool> result)
    {
        // When the content closes, it emits closed and is then destroyed along with its overlay;
        // the exchange lets only the first of these reach the coroutine.
        if (std::exchange(m_settled, true))
            return;
        emit settled(result);
    }

    bool m_settled = false;
};

QCoro::Task<std::optional<bool>> show(QWidget *opener, ModalContent *content, ModalForm form,
                                      bool outsideClickDismisses)
{
    Outcome outcome(content);
    new ModalOverlay(opener, content, form, outsideClickDismisses);
    co_return co_await qCoro(&outcome, &Outcome::settled);
}

} // namespace

namespace ModalHost {

QCoro::Task<std::optional<bool>> showSheet(QWidget *opener, ModalContent *content)
{
    return show(opener, content, ModalForm::Sheet, true);
}

QCoro::Task<std::optional<bool>> showDialog(QWidget *opener, ModalContent *content, OutsideClick outsideClick)
{
    return show(opener, content, ModalForm::Dialog, outsideClick == OutsideClick::Dismisses);
}

QList<ModalContent *> openFrom(const QWidget *widget)
{
    QList<ModalContent *> open;
    for (const ModalOverlay *overlay : widget->window()->findChildren<ModalOverlay *>(Qt::FindDirectChildrenOnly)) {
        const QWidget *opener = overlay->opener();
        // The opener pointer is null once the opener is gone, and isOpen() skips closed overlays
        // that are still waiting to be deleted.
        if (overlay->content()->isOpen() && opener && (opener == widget || widget->isAncestorOf(opener)))
            open.append(overlay->content());
    }
    return open;
}

} // namespace ModalHost

#include "modal_host.moc"
