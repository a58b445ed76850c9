#pragma once

#include "core/ui/icons.h"

#include <QWidget>

#include <functional>

class IconView;
class QLabel;
class QVBoxLayout;

// A card of the profile screen: an icon and a title over a line, then its rows.
class ProfileSection : public QWidget
{
    Q_OBJECT

public:
    // action: an optional button at the right end of the title row.
    ProfileSection(const QString &name, Icon icon, QWidget *action = nullptr, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // Takes the row, below the ones added before.
    void addRow(QWidget *row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QVBoxLayout *m_rows;
};

// One row of a section: icon, title, optional subtitle and a trailing view. A row with a tap
// action reacts over its whole area to a click, Enter or Space, is reached with Tab and is a
// button to screen readers; one without leaves all input to its trailing view.
class ProfileActionTile : public QWidget
{
    Q_OBJECT

public:
    enum class Look { Normal, Destructive };

    ProfileActionTile(const QString &name, Icon icon, Look look = Look::Normal, QWidget *parent = nullptr);

    void setIcon(Icon icon);
    // Also the row's accessible name.
    void setTitle(const QString &title);
    // Also the row's accessible description.
    void setSubtitle(const QString &subtitle);
    // Marks the row as needing attention, not by colour alone: a warning sign in place of the
    // icon, the subtitle in the danger colour, and the warning read out after the subtitle. An
    // empty warning takes the mark away.
    void setWarning(const QString &warning);
    // Takes the trailing view, in place of the chevron of a row with a tap action.
    void setTrailing(QWidget *trailing);
    void setTapAction(std::function<void()> action);

    bool isTappable() const { return static_cast<bool>(m_tap); }
    QString subtitle() const;
    bool isWarning() const { return !m_warning.isEmpty(); }
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The icon, the subtitle's colour and the description, with the warning or without.
    void applyWarning();

    IconView *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
    IconView *m_chevron;
    QWidget *m_trailing = nullptr;
    Look m_look;
    Icon m_iconShape;
    QString m_warning;
    std::function<void()> m_tap;
};

// The line between the rows of a section, inset from the card's sides.
class ProfileTileDivider : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileTileDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
