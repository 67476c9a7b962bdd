#pragma once

#include "ListenAddress.h"
#include "OpentrackDatagram.h"

#include <cstddef>

// What the plug-in makes of the datagrams as they arrive: the newest valid pose of the one sender
// it follows, with its arrival time, the counts of what it dropped or ignored, and the log entries
// still to be written. It follows the sender named by the user, or else the first sender whose
// datagram was valid, until that one has been silent for the sender time-out; datagrams from
// every other sender are counted and ignored, each of the first few other senders noted once.
//
// Pure bookkeeping, no clock, no socket and no lock: the device's receiving thread calls receive
// and its captures take the results, both under the device's lock. Nothing here allocates.

namespace holvek::opentrack
{

class DatagramInbox
{
public:
    // A log entry to be written by the capture, on the application's thread.
    struct Note
    {
        enum Kind
        {
            DROPPED,      // the first datagram refused for status (size: its length, 0 unknown)
            OTHER_SENDER, // the first datagram of sender, ignored while following followed
            NOW_FOLLOWING // sender is followed from now on (followed: the one before, if any)
        };
        Kind kind;
        DatagramStatus status;
        std::size_t size;
        bool tooLong; // longer than the receive buffer
        UdpEndpoint sender;
        UdpEndpoint followed;
        bool hadFollowed;
    };

    static constexpr int MAX_PENDING_NOTES = 8;
    // Other senders named in the log, at most; the rest are only counted.
    static constexpr int MAX_NAMED_OTHER_SENDERS = 8;

    explicit DatagramInbox(double senderTimeout);

    // Forgets everything but the counts: a new listening period with no sender followed or named.
    void restart();
    // From now on only datagrams of this sender (port 0: any of its ports) are taken.
    void followOnly(const UdpEndpoint& named);

    // One datagram of size bytes (data holds min(size, DATAGRAM_SIZE + 1) of them; null with
    // tooLong set when it did not fit the buffer, size 0 when its length is unknown) from `from`,
    // arrived at `arrival` seconds.
    void receive(const unsigned char* data, std::size_t size, bool tooLong, const UdpEndpoint& from, double arrival);

    // The newest valid pose since the last take: true with it and its arrival time.
    bool takeNewest(OpentrackPose& pose, double& arrival);
    // Copies and forgets the pending notes; returns their number (up to max).
    int takeNotes(Note* out, int max);

    unsigned long long count(DatagramStatus status) const { return m_counts[status]; }
    unsigned long long ignoredCount() const { return m_ignored; }

private:
    void note(const Note& entry);
    bool isFollowedLive(double arrival) const;
    bool wasNamed(const UdpEndpoint& sender) const;

    double m_senderTimeout;
    bool m_hasNamed;
    UdpEndpoint m_named;
    bool m_hasFollowed;
    UdpEndpoint m_followed;
    double m_followedArrival; // of the followed sender's newest valid datagram
    bool m_hasNewest;
    OpentrackPose m_newest;
    double m_newestArrival;
    unsigned long long m_counts[DATAGRAM_STATUS_COUNT];
    unsigned long long m_ignored;
    UdpEndpoint m_namedOthers[MAX_NAMED_OTHER_SENDERS];
    int m_namedOtherCount;
    Note m_notes[MAX_PENDING_NOTES];
    int m_noteCount;
};

} // namespace holvek::opentrack
