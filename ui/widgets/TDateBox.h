#pragma once
// A date box that is one Tab stop: Tab and Shift+Tab leave it for the next
// or previous control instead of walking its day, month and year parts.
// Left, Right and the separators still move between the parts.

#include <QDateEdit>

class TDateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateBox(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
};
