/*
 * Checks that a scene with one node gets through a frame and keeps that node.
 */
#include "platform/Scene.h"
#include <gtest/gtest.h>
TEST(Smoke, Frame) { lb::Scene s; s.CreateNode("a"); s.RunFrame(0.016f); EXPECT_EQ(s.NodeCount(), 1u); }
