// The benchmark's frames: the camera and the billboards of frame i, in the page and in Node.

/** The camera of frame i: a slow circle round the arena's middle. @param {number} i */
export function benchCamera(i) {
  const a = i * 0.01;
  return { x: 24 * 64 + Math.cos(a) * 600, y: 24 * 64 + Math.sin(a) * 600, z: 40, yaw: a + Math.PI / 2 + 0.4, pitch: 0 };
}

/** 32 mages with nameplates round the middle, moving with the frame. @param {number} i */
export function benchBillboards(i) {
  return Array.from({ length: 32 }, (_, k) => {
    const a = k * 0.196 + i * 0.004;
    return { x: 24 * 64 + Math.cos(a) * (300 + (k % 4) * 90), y: 24 * 64 + Math.sin(a) * (300 + (k % 4) * 90), z: 0, imagenum: 1, height: 56, facing: k * 128, nameplate: { text: `Mage ${k}`, color: '#fff', bar: (k % 10) / 10 } };
  });
}
