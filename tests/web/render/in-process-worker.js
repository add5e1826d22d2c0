// Render workers for Node tests: each runs the worker's own code on its own copy of the arena,
// in this process, with messages cloned and their buffers transferred as between threads.
import { RenderWorkerCore } from '../../../web/render/render-worker-core.js';

export class InProcessWorker {
  /**
   * @param {(gridId: number) => Promise<any>} load the worker's own arena
   * @param {{ silent?: boolean }} [options] a worker that never answers frames
   */
  constructor(load, { silent = false } = {}) {
    this.onmessage = null;
    this.onerror = null;
    this.terminated = false;
    this.silent = silent;
    this.received = [];
    this.core = new RenderWorkerCore({
      load,
      post: (message, transfer = []) => {
        const copy = structuredClone(message, { transfer });
        setImmediate(() => {
          if (!this.terminated) this.onmessage?.({ data: copy });
        });
      },
    });
  }

  postMessage(message, transfer = []) {
    if (this.terminated) return;
    const copy = structuredClone(message, { transfer });
    this.received.push(copy.type);
    if (this.silent && copy.type === 'frame') return;
    setImmediate(() => {
      if (!this.terminated) this.core.handle(copy);
    });
  }

  terminate() {
    this.terminated = true;
  }
}
