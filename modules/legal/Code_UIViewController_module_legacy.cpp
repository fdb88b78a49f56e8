#include "modules/legal/Code_UIViewController_module_legacy.h"

#include "app/DudoConfig.h"
#include "modules/legal/LegalText.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/ExternalLinks.h"
#include "platform/Fonts.h"
#include "platform/PropertyList.h"
#include "platform/TextView.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>


const QString Code_UIViewController_module_legacy::kAcceptedMarker = QStringLiteral("Legacy1.plist");

namespace {

const QString kTitleColor = QStringLiteral("color_module_legacy_title");
const QString kTextColor = QStringLiteral("color_module_legacy_text");
const QString kButtonTitleColor = QStringLiteral("color_module_legacy_button_title");
const QString kButtonBackground = QStringLiteral("color_module_legacy_button_background");
const QString kScreen = QStringLiteral("color_module_legacy_background");

constexpr int kMaximumContentWidth = 720;

} // namespace

Code_UIViewController_module_legacy::Code_UIViewController_module_legacy(QWidget *parent)
    : platform::ViewController(parent)
{
}

Code_UIViewController_module_legacy::~Code_UIViewController_module_legacy() = default;

Code_UIViewController_module_legacy::Views Code_UIViewController_module_legacy::views() const
{
    return {label, text, button};
}

void Code_UIViewController_module_legacy::viewDidLoad()
{
    buildLayout();
    platform::ViewController::viewDidLoad();
    mc = DudoConfig::saved();

    const LegalText texts = LegalText::load(mc->languages().devicelang1);

    label->setText(texts.title);
    label->setFont(platform::Fonts::systemFont(25, true));
    platform::Appearance::bindTextColor(label, kTitleColor);

    html_ = texts.html;
    // The text's colour is a named one: it follows the light or dark display.
    platform::Appearance::onStyleChange(text, [this] { showText(); });

    button->setText(texts.button);
    button->setFont(platform::Fonts::systemFont(20));
    button->setTitleColorName(kButtonTitleColor);
    connect(button, &QAbstractButton::clicked, this, [this] { pressbutton(button); });
}

void Code_UIViewController_module_legacy::showText()
{
    if (!text)
        return;
    // The HTML keeps its structure and emphasis (bold, italic, lists); its own font
    // families, sizes and colours give way to the screen's.
    text->setHtml(html_);
    // Room between the text and the scroll indicator.
    QTextFrameFormat frame = text->document()->rootFrame()->frameFormat();
    frame.setRightMargin(12);
    text->document()->rootFrame()->setFrameFormat(frame);
    const QStringList families = platform::Fonts::systemFont(18).families();
    const QColor color = platform::Appearance::color(kTextColor);
    QTextCursor cursor(text->document());
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            format.clearProperty(QTextFormat::FontPointSize);
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setProperty(QTextFormat::FontPixelSize, 18);
            format.setFontFamilies(families);
            format.setForeground(color);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

void Code_UIViewController_module_legacy::pressbutton(QObject *)
{
    // Written anew at every acceptance.
    if (!platform::PropertyList::writeDictionaryAtomically({}, platform::Documents::filePath(kAcceptedMarker)))
        qWarning("Legal text: the marker %s could not be written", qPrintable(kAcceptedMarker));
    dismissViewControllerAnimated(false);
}

void Code_UIViewController_module_legacy::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    if (!column_)
        return;
    const int w = std::min(width(), kMaximumContentWidth);
    column_->setGeometry((width() - w) / 2, 0, w, height());
}

void Code_UIViewController_module_legacy::buildLayout()
{
    platform::Appearance::bindBackground(this, kScreen);

    column_ = new QWidget(this);
    auto *layout = new QVBoxLayout(column_);
    layout->setContentsMargins(20, 24, 20, 24);
    layout->setSpacing(16);

    label = new QLabel(column_);
    label->setObjectName(QStringLiteral("label"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);

    text = new QTextBrowser(column_);
    text->setObjectName(QStringLiteral("text"));
    text->setFrameShape(QFrame::NoFrame);
    text->setOpenLinks(false);
    text->viewport()->setAutoFillBackground(false);
    text->document()->setDocumentMargin(0);
    platform::useThinScrollIndicator(text);
    // A link in the text opens in the browser, and only a web address does.
    connect(text, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { platform::ExternalLinks::open(url); });
    layout->addWidget(text, 1);

    button = new platform::Button(column_);
    button->setObjectName(QStringLiteral("button"));
    button->setMinimumHeight(52);
    button->setCornerRadius(26);
    button->setBackgroundColorName(kButtonBackground);
    button->setCursor(Qt::PointingHandCursor);
    button->setConfigurationUpdateHandler([](platform::Button *b) {
        b->setAlpha(b->state() == platform::Button::State::Highlighted ? 0.6 : 1.0);
    });
    layout->addWidget(button);
}
