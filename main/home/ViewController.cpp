#include "main/home/ViewController.h"

#include "app/DudoConfig.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

ViewController::ViewController(QWidget *parent) : platform::ViewController(parent) {}

void ViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    mc = DudoConfig::saved();

    auto *layout = new QVBoxLayout(this);
    placeholder_ = new QLabel(QGuiApplication::applicationDisplayName(), this);
    placeholder_->setTextFormat(Qt::PlainText);
    placeholder_->setAlignment(Qt::AlignCenter);
    layout->addWidget(placeholder_);
}
