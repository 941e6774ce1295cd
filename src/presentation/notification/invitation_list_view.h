#pragma once

#include <QListView>

namespace vesparo {

// The invitations' list, whose "Decline" and "Accept" are painted by the row delegate: the keyboard
// reaches them as if they were buttons. Tab goes through each row's "Decline" then "Accept" and on out of
// the list; the arrows move within the list; Space and Return press the one that has the keyboard, which
// shows the focus ring when the keyboard brought it there.
class InvitationListView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvitationListView)
public:
    enum class Button { decline, accept };

    explicit InvitationListView(QWidget *parent = nullptr);
    ~InvitationListView() override;

    // The row and button that the keyboard is on, or -1 while the list does not have it.
    int keyRow() const { return hasFocus() ? m_row : -1; }
    Button keyButton() const { return m_button; }
    // Whether the ring shows around that button (the keyboard brought it there).
    bool showsRing() const { return hasFocus() && m_ring && m_row >= 0; }

    void reset() override;

Q_SIGNALS:
    void buttonPressed(int row, vesparo::InvitationListView::Button button);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int rows() const;
    void moveTo(int row, Button button, bool ring);

    int m_row = -1;
    Button m_button = Button::decline;
    bool m_ring = false;
};

} // namespace vesparo
