// The frame the desktop window draws, shared by its page and the test that checks it.
export const DESKTOP_CAMERA = { x: 352, y: 352, z: 32, yaw: 0.3, pitch: 0 };
export const DESKTOP_BILLBOARDS = [{ x: 560, y: 400, z: 0, imagenum: 1, height: 40 }];
