/*
 * Lets the base handle the event first, then reruns retranslate() on LanguageChange.
 */
#include "core/ui/translated_widget.h"

#include <QEvent>

void TranslatedWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
