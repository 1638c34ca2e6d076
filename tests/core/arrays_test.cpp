// Arrays and vectors through their registered entry points.
#include "compiled_data.h"
#include "core_test_support.h"

using namespace core_test;

namespace {

// Each fixture instance looks up its entry points by registered name, typed the way compiled code
// calls them. CoreTest's teardown then checks that no string or instance outlived the case.
class Arrays : public CoreTest {
protected:
    // These initializers run when each case's fixture is built. A name that is not registered
    // records a test failure and leaves the pointer null.
    void (*dim)(RtArray*) = registered<void(RtArray*)>("_vnDimArray");
    void (*undim)(RtArray*) = registered<void(RtArray*)>("_vnUndimArray");
    uint32_t* (*vecAlloc)(const VectorType*) = registered<uint32_t*(const VectorType*)>("_vnVecAlloc");
    void (*vecFree)(uint32_t*, const VectorType*) = registered<void(uint32_t*, const VectorType*)>("_vnVecFree");

    // Dimensioning as compiled code does it: undimension, store the highest indices, dimension.
    template <int N>
    void redim(ArrayDescriptor<N>& array, std::initializer_list<int32_t> highest) {
        // Undimensioning comes first so the old block and its elements are released while sizes
        // still holds the element counts. dim then expects highest indices in sizes, which the
        // loop writes in order.
        undim(array.get());
        int k = 0;
        for (int32_t bound : highest) array.sizes[k++] = bound;
        dim(array.get());
    }
};

}  // namespace

TEST_F(Arrays, OneDimensionHoldsHighestIndexPlusOneZeroedSlots) {
    ArrayDescriptor<1> array(IntTag, {10});
    dim(array.get());
    ASSERT_NE(array.data, nullptr);
    // dim turns the stored highest index into an element count: 10 becomes 11.
    EXPECT_EQ(array.sizes[0], 11);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(array.data[i], 0u);
    undim(array.get());
    EXPECT_EQ(array.data, nullptr);
}

// Each size field becomes a running product of counts. For the grid, 4096 + 1 gives 4097, and 4097
// × (6 + 1) gives 28679. For the cube, the counts 2, 3 and 4 give 2, 6 and 24. Element (i, j) sits
// at i + sizes[0]·j, so (4096, 6) lands on 28678, the last of 28679 slots.
TEST_F(Arrays, SizeFieldsBecomeRunningProducts) {
    ArrayDescriptor<2> grid(IntTag, {4096, 6});
    dim(grid.get());
    EXPECT_EQ(grid.sizes[0], 4097);
    EXPECT_EQ(grid.sizes[1], 28679);
    grid.data[4096 + 4097 * 6] = 7;  // the last slot, element (4096, 6), lies inside the block
    ArrayDescriptor<3> cube(FloatTag, {1, 2, 3});
    dim(cube.get());
    EXPECT_EQ(cube.sizes[0], 2);
    EXPECT_EQ(cube.sizes[1], 6);
    EXPECT_EQ(cube.sizes[2], 24);
    undim(grid.get());
    undim(cube.get());
}

TEST_F(Arrays, RedimensioningReleasesStrings) {
    ArrayDescriptor<1> names(StringTag, {4});
    dim(names.get());
    int before = activeStringCount();
    names.data[0] = reinterpret_cast<uint32_t>(newString("a"));
    names.data[3] = reinterpret_cast<uint32_t>(newString("b"));
    EXPECT_EQ(activeStringCount(), before + 2);
    // Redimensioning to a highest index of 2 frees the strings in slots 0 and 3, including the one
    // that would fall outside the new 3 slots.
    redim(names, {2});
    EXPECT_EQ(activeStringCount(), before);
    EXPECT_EQ(names.sizes[0], 3);
    undim(names.get());
}

TEST_F(Arrays, UndimensioningReleasesObjects) {
    static TypeDescriptor<1> type({intRecord()});
    ArrayDescriptor<1> things(ObjectTag, {1});
    dim(things.get());
    RtObject* thing = _vnObjNew(type.get());
    // Storing through _vnObjStore makes the array slot a holder. Deleting the instance afterwards
    // therefore leaves it unreleased until undim lets go of the slot.
    _vnObjStore(reinterpret_cast<RtObject**>(&things.data[1]), thing);
    _vnObjDelete(thing);
    EXPECT_EQ(unreleasedObjectCount(), 1);  // the array element still holds it
    undim(things.get());
    EXPECT_EQ(unreleasedObjectCount(), 0);
}

TEST_F(Arrays, UndimOfAnArrayNeverDimensionedDoesNothing) {
    ArrayDescriptor<1> array(StringTag, {5});
    size_t blocks = trackedBlockCount();
    undim(array.get());
    EXPECT_EQ(array.data, nullptr);
    // With data still null, undim leaves the stored highest index untouched and frees no block.
    EXPECT_EQ(array.sizes[0], 5);
    EXPECT_EQ(trackedBlockCount(), blocks);
}

TEST_F(Arrays, RefusesBoundsThatCannotBeAllocated) {
    const struct {
        int32_t first, second;
        const char* error;
    } cases[] = {
        {-1, 5, nullptr},  // no elements at all is a valid array
        {-2, 5, "Array dimension is negative"},
        {5, -100, "Array dimension is negative"},
        {65535, 65535, "Array is too large"},
        {2147483647, 0, "Array is too large"},
    };
    // Counts are the highest index plus one. -1 gives 0 elements but still a non-null block. 65535
    // gives 65536 per dimension, and 65536 × 65536 = 2^32 overflows 32 bits. 2147483647 + 1
    // overflows on its own. On every refusal, data stays null.
    for (const auto& c : cases) {
        ArrayDescriptor<2> array(IntTag, {c.first, c.second});
        auto error = runtimeErrorOf([&] { dim(array.get()); });
        if (!c.error) {
            EXPECT_FALSE(error);
            EXPECT_NE(array.data, nullptr);
            undim(array.get());
            continue;
        }
        EXPECT_EQ(error.value_or("none"), c.error);
        EXPECT_EQ(array.data, nullptr);
        EXPECT_EQ(array.sizes[0], c.first);  // left as the program stored it
        EXPECT_EQ(array.sizes[1], c.second);
    }
}

TEST_F(Arrays, BoundsErrors) {
    // The two bounds checks report different texts, one for arrays and one for vectors.
    EXPECT_EQ(runtimeErrorOf([] { registered<void()>("_vnArrayBoundsEx")(); }).value_or(""),
              "Array index out of bounds");
    EXPECT_EQ(runtimeErrorOf([] { registered<void()>("_vnVecBoundsEx")(); }).value_or(""),
              "Vorn array index out of bounds");
}

TEST_F(Arrays, VectorsAreZeroedAndReleaseTheirElements) {
    VectorType strings{VectorTag, 6, stringRecord()};
    // The vector type fixes six slots and an element type. vecAlloc hands back six zeroed slots as
    // one tracked block, which vecFree gives back after releasing its strings.
    uint32_t* block = vecAlloc(&strings);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(block[i], 0u);
    int before = activeStringCount();
    block[2] = reinterpret_cast<uint32_t>(newString("x"));
    block[5] = reinterpret_cast<uint32_t>(newString("y"));
    size_t blocks = trackedBlockCount();
    vecFree(block, &strings);
    EXPECT_EQ(activeStringCount(), before);
    EXPECT_EQ(trackedBlockCount(), blocks - 1);

    static TypeDescriptor<1> type({intRecord()});
    VectorType objects{VectorTag, 2, type.record()};
    uint32_t* holders = vecAlloc(&objects);
    RtObject* held = _vnObjNew(type.get());
    // As with arrays, the vector slot holds the instance after delete. vecFree must release it for
    // the unreleased count to reach zero.
    _vnObjStore(reinterpret_cast<RtObject**>(&holders[0]), held);
    _vnObjDelete(held);
    vecFree(holders, &objects);
    EXPECT_EQ(unreleasedObjectCount(), 0);
}
