#pragma once

#include "presentation/components/alert_dialog_frame.h"

namespace vesparo {

// "Unsupported File Type": which kinds may be uploaded, and "OK".
class UnsupportedFileTypeDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnsupportedFileTypeDialog)
public:
    // `kinds` is the list the user reads, e.g. "PDF, DOC, DOCX, TXT, ZIP, TIF, TIFF".
    explicit UnsupportedFileTypeDialog(const QString &kinds, QWidget *parent = nullptr);
    ~UnsupportedFileTypeDialog() override;

    QPushButton *okButton() const { return m_ok; }

private:
    QPushButton *m_ok;
};

// "File Upload Error": a pick or drop over 2 GB, with a "Contact Us" link to the support address.
class FileTooLargeDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileTooLargeDialog)
public:
    explicit FileTooLargeDialog(QWidget *parent = nullptr);
    ~FileTooLargeDialog() override;

    QPushButton *okButton() const { return m_ok; }
    QLabel *contactLabel() const { return m_contact; }

private:
    QPushButton *m_ok;
    QLabel *m_contact;
};

} // namespace vesparo
