/*
 * Tracks a modal content's title and closes the modal once, with a result or with none.
 */
#include "core/ui/modal_content.h"

ModalContent::ModalContent(QWidget *parent)
    : QWidget(parent)
{
}

void ModalContent::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

void ModalContent::finish(bool result)
{
    settle(result);
}

void ModalContent::dismiss()
{
    settle(std::nullopt);
}

void ModalContent::settle(std::optional<bool> result)
{
    // Later finish() or dismiss() calls do nothing, so closed fires only once.
    if (!m_open)
        return;
    m_open = false;
    emit closed(result);
}
