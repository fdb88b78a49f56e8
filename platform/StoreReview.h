#pragma once

class QDialog;
class QWidget;

namespace platform {

// The store-review request. There is no store on a desktop: the request may show a
// small prompt of our own over the given window ("Enjoying <name>?", five stars,
// "Not Now"), at most once per run. Nothing is reported back to the caller and
// nothing is sent anywhere; a rating given in the prompt is only acknowledged.
namespace StoreReview {

void requestReview(QWidget *inWindow);

// Tests: every request is counted; promptCount() counts prompts shown, or that would
// have been shown while the prompt is suppressed.
int requestCount();
int promptCount();
void setPromptSuppressedForTesting(bool suppressed);
QDialog *activePrompt();
void resetForTesting();

} // namespace StoreReview

} // namespace platform
