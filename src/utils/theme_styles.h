#pragma once

#include "utils/my_light_theme.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace vesparo {

// The colour roles beyond the base palette of `AppTheme`, named by where they are used. Widgets read them
// from `kThemeColours`; no colour is written as a literal outside the theme.
struct ThemeColours final {
    QRgb strongSecondaryText; // dark icons, list entries and labels that read darker than secondary
    QRgb mutedIcon;           // inactive icons and operations
    QRgb idleGrey;            // progress tracks, idle drop-zone borders
    QRgb iconInk;             // file operation icons that read black
    QRgb heading;             // near-black headings on white
    QRgb panel;               // grey-50 side panels and previews
    QRgb pageWell;            // the well behind document pages
    QRgb link;                // links inside running text
    QRgb accentBlue;          // support links and mentions
    QRgb primaryDark;         // text on the primary tint
    QRgb primaryTint;         // selected entries, hovered drop zones
    QRgb infoSurface;         // information banners
    QRgb success;             // finished uploads and downloads
    QRgb successBright;       // ticks and active plans
    QRgb warning;             // pending work, notice borders
    QRgb warningStrong;       // warning snack bars
    QRgb warningSurface;      // notice fill
    QRgb warningText;         // notice text
    QRgb sortArrow;           // the active sort direction of the file list
    QRgb badgeFill;           // the custom-template badge
    QRgb selectedCard;        // the selected team card
    QRgb readyFill;           // status chips: ready
    QRgb readyText;
    QRgb queuedFill; // status chips: waiting
    QRgb queuedText;
};

inline constexpr ThemeColours kThemeColours{
    .strongSecondaryText = 0xFF344054,
    .mutedIcon = 0xFF7F8896,
    .idleGrey = 0xFF98A2B3,
    .iconInk = 0xFF0C111D,
    .heading = 0xFF1D2939,
    .panel = 0xFFF9FAFB,
    .pageWell = 0xFFFAFAFA,
    .link = 0xFF1570EF,
    .accentBlue = 0xFF2196F3,
    .primaryDark = 0xFF0B2A52,
    .primaryTint = 0xFFEFF4FA,
    .infoSurface = 0xFFEFF4FF,
    .success = 0xFF099D5F,
    .successBright = 0xFF12B76A,
    .warning = 0xFFF79009,
    .warningStrong = 0xFFDC6803,
    .warningSurface = 0xFFFFF6E5,
    .warningText = 0xFF93370D,
    .sortArrow = 0xFF1E88E5,
    .badgeFill = 0xFFE6EEF8,
    .selectedCard = 0xFFE8EEF6,
    .readyFill = 0xFFECFDF3,
    .readyText = 0xFF027A48,
    .queuedFill = 0xFFFFFAEB,
    .queuedText = 0xFFB54708,
};

// A named text style: Roboto at a size and weight, and the `AppTheme` colour role it is drawn in (none:
// the colour the widget inherits). The styles in use are listed in `text_styles` below.
struct TextStyle {
    int pixelSize = 14;
    QFont::Weight weight = QFont::Normal;
    QRgb AppTheme::*colour = nullptr;
};

// The named text styles. Sizes are logical pixels; the comment says where a style is used.
namespace text_styles {
inline constexpr TextStyle kBadge{10, QFont::Bold};                 // template badges
inline constexpr TextStyle kTiny{11};                               // compact grid captions
inline constexpr TextStyle kTinyBold{11, QFont::Bold};              // page-number and type badges
inline constexpr TextStyle kCaption{12};                            // hints, errors, secondary lines
inline constexpr TextStyle kCaptionMedium{12, QFont::Medium};       // percentages, small labels
inline constexpr TextStyle kCaptionSemiBold{12, QFont::DemiBold};   // status chips
inline constexpr TextStyle kSmall{13};                              // notes, list meta lines
inline constexpr TextStyle kSmallMedium{13, QFont::Medium};         // field labels
inline constexpr TextStyle kSmallSemiBold{13, QFont::DemiBold};     // the selected report type
inline constexpr TextStyle kSmallBold{13, QFont::Bold};             // emphasised notes
inline constexpr TextStyle kBody{14};                               // body text, list entries
inline constexpr TextStyle kBodyMedium{14, QFont::Medium};          // list titles, menu labels
inline constexpr TextStyle kBodySemiBold{14, QFont::DemiBold};      // selected entries
inline constexpr TextStyle kBodyBold{14, QFont::Bold};              // emphasised body text
inline constexpr TextStyle kBodyLarge{15};                          // entry titles
inline constexpr TextStyle kBodyLargeMedium{15, QFont::Medium};     // form field titles
inline constexpr TextStyle kBodyLargeSemiBold{15, QFont::DemiBold}; // card names, list headers
inline constexpr TextStyle kLead{16};                               // lead paragraphs, subtitles
inline constexpr TextStyle kLeadMedium{16, QFont::Medium};          // emphasised lead text
inline constexpr TextStyle kLeadSemiBold{16, QFont::DemiBold};      // panel and window titles
inline constexpr TextStyle kLeadBold{16, QFont::Bold};              // strong lead text
inline constexpr TextStyle kTitle{18};                              // dialog titles, codes
inline constexpr TextStyle kTitleMedium{18, QFont::Medium};         // the access-control title
inline constexpr TextStyle kTitleSemiBold{18, QFont::DemiBold};     // narrow page titles
inline constexpr TextStyle kHeadline{20};                           // window titles
inline constexpr TextStyle kHeadlineSemiBold{20, QFont::DemiBold};  // page titles
inline constexpr TextStyle kBrand{21, QFont::Medium};               // the product name in the app bar
inline constexpr TextStyle kPageTitleSemiBold{22, QFont::DemiBold}; // wide team page titles
inline constexpr TextStyle kPageTitleBold{22, QFont::Bold};         // full-screen notices
inline constexpr TextStyle kScreenTitle{24, QFont::Medium};         // the home app bar title
inline constexpr TextStyle kScreenTitleBold{24, QFont::Bold};       // sign-up and warning titles
inline constexpr TextStyle kHero{28, QFont::Bold};                  // the congratulations title
inline constexpr TextStyle kWelcomeNarrow{26, QFont::Medium};       // the welcome title, narrow
inline constexpr TextStyle kWelcome{32, QFont::Medium};             // the welcome title, wide

// Styles that carry their colour.
inline constexpr TextStyle kPanelTitle{16, QFont::DemiBold, &AppTheme::strongText}; // upload/download panels
inline constexpr TextStyle kFieldLabel{13, QFont::Medium, &AppTheme::text};         // labels above fields
inline constexpr TextStyle kFieldError{12, QFont::Normal, &AppTheme::error};        // errors under fields
inline constexpr TextStyle kHint{12, QFont::Normal, &AppTheme::secondaryText};      // hints under fields
} // namespace text_styles

// The style's font: Roboto at its size and weight, as `AppTheme::font()` is at the body size.
QFont textFont(const TextStyle &style);
// Sets the style's font and, when it names a colour role, its colour on a label-like widget.
void applyTextStyle(QWidget *widget, const TextStyle &style);
// A colour as a style-sheet value: "#rrggbb", or "rgba(r, g, b, a)" when it is not opaque.
QString cssColour(QRgb rgb);

} // namespace vesparo
