#pragma once

#include <QScrollArea>

class CircularProgress;

// A vertically scrolling area that asks for a refresh when it is pulled down past its top:
// with the wheel or a touchpad scrolling on beyond the top, or with the mouse dragging the
// content down from there. While a refresh runs a turning indicator shows at the top.
class PullToRefreshArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit PullToRefreshArea(QWidget *parent = nullptr);

    void setRefreshing(bool refreshing);
    bool isRefreshing() const;

signals:
    void refreshRequested();

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool atTop() const;
    void pull(qreal distance);
    void placeIndicator();

    CircularProgress *m_indicator;
    qreal m_pulled = 0;
    std::optional<qreal> m_dragStart;
};
