#pragma once
#include "core/pch.h"
#include <QWidget>
#include <QLabel>
#include <QPushButton>
#include <QBoxLayout>
#include <QPainter>
