#pragma once

#include <QFont>

// The text styles of the interface, named after the role the text plays. Controls take their
// font (and, where the role sets one, their line height) from here instead of a size of their
// own, so one role reads the same on every screen.
namespace typography {

struct TextStyle {
    qreal size = 0; // logical pixels
    QFont::Weight weight = QFont::Normal;
    qreal lineHeight = 0;    // times the size; 0: the font's own spacing
    qreal letterSpacing = 0; // logical pixels added between letters

    // The same role drawn heavier or lighter, as a chosen row or today's date is.
    constexpr TextStyle weighted(QFont::Weight heavier) const {
        TextStyle style = *this;
        style.weight = heavier;
        return style;
    }
    constexpr TextStyle scaled(qreal factor) const {
        TextStyle style = *this;
        style.size *= factor;
        return style;
    }

    QFont font() const;
};

// Headings, largest first.
inline constexpr TextStyle displayLarge{40, QFont::DemiBold};
inline constexpr TextStyle display{32, QFont::DemiBold};
inline constexpr TextStyle headline{26, QFont::DemiBold};
inline constexpr TextStyle title{22, QFont::DemiBold}; // full-page messages, figures of tiles
inline constexpr TextStyle heading{18, QFont::DemiBold, 1.3}; // dialogs and sheets
inline constexpr TextStyle lead{18};
inline constexpr TextStyle cardTitle{17, QFont::DemiBold}; // cards and notices

// Running text and the controls that carry it.
inline constexpr TextStyle bodyLarge{16}; // an emphasised line of facts
inline constexpr TextStyle body{15};
inline constexpr TextStyle bodyStrong{15, QFont::DemiBold};   // strip titles, month names, pills
inline constexpr TextStyle paragraph{15, QFont::Normal, 1.4}; // a dialog's explanation
inline constexpr TextStyle message{15, QFont::Normal, 1.5};   // a full-page message's text
inline constexpr TextStyle rowTitle{15, QFont::Normal, 1.3};  // list rows; a strong row is medium
inline constexpr TextStyle button{15, QFont::DemiBold, 1.2};
inline constexpr TextStyle bodySmall{14};              // explanations under titles, calendar days
inline constexpr TextStyle label{14, QFont::DemiBold}; // field labels, the chosen segment
inline constexpr TextStyle optionLabel{14, QFont::Normal, 1.2};
inline constexpr TextStyle optionLabelTall{12, QFont::Medium, 1.2}; // under an icon
inline constexpr TextStyle caption{13};                             // subtitles, slogans, tooltips
inline constexpr TextStyle sectionHeader{13, QFont::Medium};        // list sections, tile labels
inline constexpr TextStyle footnote{12.5}; // field errors, strip messages, sheet footnotes
inline constexpr TextStyle sectionFooter{12.5, QFont::Normal, 1.4};
inline constexpr TextStyle note{12};                   // field notes, tile captions, weekdays
inline constexpr TextStyle badge{12, QFont::DemiBold}; // badges, weekday headers
inline constexpr TextStyle eyebrow{11, QFont::DemiBold, 0, 1.2}; // capitals over a title

// The frame around the pages.
inline constexpr TextStyle pageTitle{26, QFont::Bold, 0, -0.6};
inline constexpr TextStyle recordTitle{20, QFont::Bold, 0, -0.6}; // a record's page
inline constexpr TextStyle companyLine{12.5, QFont::Medium};      // above the page title
inline constexpr TextStyle menuGroup{12, QFont::DemiBold};
inline constexpr TextStyle menuEntry{14}; // medium when it is the open page
inline constexpr TextStyle menuBrand{15, QFont::DemiBold, 1.25};
inline constexpr TextStyle menuBrandLine{11.5};
inline constexpr TextStyle tabLabel{10.5, QFont::Medium, 1.1}; // semibold when selected
inline constexpr TextStyle moreBrandName{15, QFont::Bold, 0, -0.3};
inline constexpr TextStyle searchMessage{13.5, QFont::Normal, 1.45};

// The sign-in screens and their brand panel.
inline constexpr TextStyle screenHeading{24, QFont::Bold};
inline constexpr TextStyle formHeading{20, QFont::Bold};
inline constexpr TextStyle brandWord{64, QFont::DemiBold}; // shrinks to fit its column
inline constexpr TextStyle brandStatement{30, QFont::DemiBold};
inline constexpr TextStyle brandName{20, QFont::DemiBold};

} // namespace typography
