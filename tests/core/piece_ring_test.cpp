#include "core/piece_ring.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Piece {
    std::int64_t number = -1;
    void Clear() { number = -1; }
};

}  // namespace

TEST(PieceRingTest, PiecesMadeInAnyOrderAreTakenInTheirOrder)
{
    PieceRing<Piece> ring(3);
    constexpr std::int64_t kPieces = 200;
    std::vector<std::thread> makers;
    for (int m = 0; m < 4; ++m)
        makers.emplace_back([&ring] {
            for (;;) {
                std::int64_t number = 0;
                Piece* piece = ring.Claim(number);
                if (!piece) return;
                piece->number = number;
                ring.Filled(number);
            }
        });
    for (std::int64_t expected = 0; expected < kPieces; ++expected) {
        Piece* piece = ring.Next();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->number, expected);
        ring.Release();
    }
    ring.Stop();
    for (std::thread& maker : makers) maker.join();
    EXPECT_TRUE(ring.Stopped());
    EXPECT_FALSE(ring.Error());
}

TEST(PieceRingTest, AMakerThatFailsWakesTheTakerWaitingForItsPiece)
{
    // The taker waits for piece 0, whose maker fails: it must not wait for ever.
    PieceRing<Piece> ring(2);
    std::thread maker([&ring] {
        std::int64_t number = 0;
        ASSERT_NE(ring.Claim(number), nullptr);
        ring.Fail(std::make_exception_ptr(std::runtime_error("out of memory")));
    });
    EXPECT_EQ(ring.Next(), nullptr);
    maker.join();
    EXPECT_TRUE(ring.Error());
    std::int64_t number = 0;
    EXPECT_EQ(ring.Claim(number), nullptr) << "a failed job hands out no more pieces";
}
