#pragma once

#include "core/ui/modal_panel.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class ModalContent;

// One open modal: a dimming scrim over the opener's whole window with the content's panel on
// it, a sheet sliding up from the bottom or a dialog in the centre. While it is open the
// keyboard focus stays inside the panel and the keyboard is the modal's alone: no shortcut of
// the window fires (going back a screen, reloading the screen beneath), also while nothing in
// the panel has the focus, as during a request. Esc dismisses it, and so do a click on the
// scrim (where allowed) and dragging a sheet down. When the content closes, the focus goes
// back to the opener and the overlay deletes itself; so it does, dismissed, when the opener
// goes away. The window's transient messages stay above it.
class ModalOverlay : public QWidget
{
    Q_OBJECT

public:
    ModalOverlay(QWidget *opener, ModalContent *content, ModalForm form, bool outsideClickDismisses);

    bool isEntering() const { return m_entrance.state() == QAbstractAnimation::Running; }
    QWidget *opener() const { return m_opener; }
    ModalContent *content() const { return m_content; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void enter();
    void leave();
    void place();
    void releaseDrag(int distance);
    // The next widget round the focus chain from from that is the panel's and takes Tab, if any.
    QWidget *tabStopAfter(QWidget *from, bool forward) const;
    bool isOutsidePanel(const QPointF &position) const;
    // Whether this is the last opened of the window's modals that are still open.
    bool isTopmost() const;

    QPointer<QWidget> m_opener;
    ModalContent *m_content;
    ModalPanel *m_panel;
    ModalForm m_form;
    bool m_outsideClickDismisses;
    bool m_pressedOutside = false;
    int m_dragDistance = 0;
    // From 0, closed, to 1, in place: the scrim's strength and how far a sheet has risen.
    QVariantAnimation m_entrance;
};
