#pragma once

#include <QComboBox>

namespace tavorine {

// The drop-down list of shows. Closed, it shows its entry's beginning as far
// as it fits, ended by "…" when the entry goes on; the tooltips of the
// closed list and of each entry of the open one hold the whole entry.
class ShowList : public QComboBox {
public:
    explicit ShowList(QWidget* parent);

    // The entry's text as the closed list draws it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tavorine
