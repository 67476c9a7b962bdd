#pragma once

#include "holvek/internal/InternalExport.h"
#include "holvek/internal/SettingsBase.h"

#include <string>

namespace holvek::internal
{

/// The user section (Settings/User): the choices of the person at the display, for applications
/// and tools built on the kit.
///
/// Thread safety: single-thread: a section and every copy that shares its XML document belong to
/// one thread at a time (the document is not locked).
class HV_INTERNAL_API UserSettings : public SettingsBase
{
public:
    /// Defined in the library, so that a Windows application can import them like any symbol.
    ///@{
    static const float DEFAULT_IPD;         ///< 0.06 metres
    static const float DEFAULT_WORLD_SCALE; ///< 1.0
    static const unsigned int MAX_NUM_BUTTONS = 3;
    ///@}

    /// The hand that holds the stylus, with its text in the file.
    enum Hand : int
    {
        HAND_LEFT = 0, ///< "left"
        HAND_RIGHT = 1 ///< "right"
    };

    /// How the user listens, with its text in the file.
    enum ListeningConfiguration : int
    {
        LISTENING_NONE = 0,       ///< "none"
        LISTENING_HEADPHONES = 1, ///< "headphones"
        LISTENING_SPEAKERS = 2    ///< "speakers"
    };

    /// Default values, not dirty; the document is not owned.
    explicit UserSettings(TiXmlDocument* document);

    bool load() override;
    bool save() override;
    /// Has no built-in defaults: does nothing and returns false.
    bool loadFromDefault();

    /// The hand, eye distance, default world scale, button map and audio output device, read and set.
    /// No setter checks its value; each always marks the section dirty.
    ///@{
    void setHand(Hand hand);
    Hand getHand() const;
    void setIpd(float ipd);
    float getIpd() const;
    void setDefaultWorldScale(float scale);
    float getDefaultWorldScale() const;
    void setButtonMap(const int* const map); ///< MAX_NUM_BUTTONS integers
    void getButtonMap(int (&map)[MAX_NUM_BUTTONS]) const;
    void setAudioOutputDevice(const char* device); ///< a null device is refused
    const char* getAudioOutputDevice() const;
    ///@}

    /// The user's flags and listening configuration, read and set; each setter marks the section
    /// dirty only when the value changes.
    ///@{
    void setSeenTlc(bool seen);
    bool hasSeenTlc() const;
    void setStylusLedEnabled(bool enabled);
    bool isStylusLedEnabled() const;
    void setStylusMotorEnabled(bool enabled);
    bool isStylusMotorEnabled() const;
    void setListeningConfiguration(ListeningConfiguration configuration);
    ListeningConfiguration getListeningConfiguration() const;
    ///@}

private:
    static const char* convertHandToString(Hand hand);
    static Hand convertStringToHand(const char* text);
    static const char* convertListeningConfigurationToString(ListeningConfiguration configuration);
    static ListeningConfiguration convertStringToListeningConfiguration(const char* text);

    float m_ipd;
    Hand m_hand;
    float m_worldScale;
    bool m_seenTlc;
    bool m_stylusLedEnabled;
    bool m_stylusMotorEnabled;
    ListeningConfiguration m_listeningConfiguration;
    std::string m_audioOutputDevice;
    int m_buttonMap[MAX_NUM_BUTTONS];
};

} // namespace holvek::internal
