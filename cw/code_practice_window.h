#pragma once
// The code practice window: sends random groups, pasted text or text typed live over the air
// with the keying the CW window has set up. It keys nothing itself: every character goes
// through the CW buffer and the CW window's drain, so the chosen interface and speed apply.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cw/code_practice.h"
#include "cw/keying_control.h"
#include "cw/practice_text_box.h"
#include "platform/services.h"
#include "window/designed_form.h"

namespace topband {

class KeyPressFilter;

class frmCodePractice final : public QDialog, private PracticeSender::Window {
    Q_OBJECT

public:
    frmCodePractice(KeyingControl& keying, Services& services, QWidget* parent = nullptr);

    void Command2_Click();  // Generate Random Characters
    void Command1_Click();  // Paste from Clipboard
    void Command3_Click();  // Send
    void Command4_Click();  // Stop
    void Command6_Click();  // Clear the text to send
    void Command5_Click();  // Clear the text sent
    void Command7_Click();  // Faster
    void Command8_Click();  // Slower

    // Closing drops what waits to be keyed; while a character is being keyed the window stays
    // open, and closes at the next try once that character is done.
    void reject() override;

    QLabel Label1{
        QStringLiteral("You can transmit morse code practice using randomly generated characters, copying and pasting "
                       "text or typing text into the \"Text to Send\" text box.  Click Send to send the characters. "),
        this};
    QLabel Label2{QStringLiteral(" Text to Send"), this};
    PracticeTextBox Text1{this};
    QLabel Label4{QStringLiteral("Generate"), this};
    QLineEdit Text3{QStringLiteral("10"), this};
    QLabel Label5{QStringLiteral("groups of"), this};
    QLineEdit Text4{QStringLiteral("5"), this};
    QLabel Label6{QStringLiteral("characters each."), this};
    QGroupBox Frame1{QStringLiteral("Include:"), this};
    QRadioButton Option1{QStringLiteral("Letters Only"), &Frame1};
    QRadioButton Option2{QStringLiteral("All"), &Frame1};
    QPushButton Command2{QStringLiteral("&Generate Random Characters"), this};
    QPushButton Command1{QStringLiteral("&Paste from Clipboard"), this};
    QPushButton Command3{QStringLiteral("&Send"), this};
    QPushButton Command4{QStringLiteral("S&top"), this};
    QPushButton Command6{QStringLiteral("&Clear"), this};
    QPushButton Command8{QStringLiteral("S&lower"), this};
    QLabel Label8{this};
    QLabel Label7{QStringLiteral("WPM"), this};
    QPushButton Command7{QStringLiteral("&Faster"), this};
    QLabel Label3{QStringLiteral(" Text Sent"), this};
    QPushButton Command5{QStringLiteral("Cl&ear"), this};
    QPlainTextEdit Text2{this};
    QLabel Label9{QStringLiteral("Type characters here to send text from keyboard:"), this};
    QLineEdit Text5{this};

protected:
    // Esc stops a sending; with nothing being sent it closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();
    void setUpKeyboard();
    void Form_Load();
    void Text5_KeyPress(int& keyAscii);
    // The group count and length take digits; Enter in them generates.
    void groupField_KeyPress(int& keyAscii);
    void showSpeed();
    bool sendingNow() const { return keying_.sending() || sender_.sending(); }
    // The text sent, kept to its length: the oldest characters give way.
    void appendSent(char character);
    void removeLastSent();

    // What the sending reads and shows.
    const std::string& textToSend() const override { return Text1.practiceText(); }
    void sendingCharacter(char character, std::size_t position) override;
    void processEvents() override;

    KeyingControl& keying_;
    Services& services_;
    DesignedForm form_;
    KeyPressFilter* keys_;
    PracticeSender sender_;
};

// The CW window's "Send Code Practice": a fresh practice window, shown modally; once it has
// closed nothing of it is left in the CW buffer.
void showCodePractice(QWidget* parent, KeyingControl& keying, Services& services);

}  // namespace topband
