export { ProtocolError } from './protocol-error.js';
export { ByteWriter } from './byte-writer.js';
export { ByteReader } from './byte-reader.js';
export { SequenceCounter } from './sequence-counter.js';
export { joinBytes } from './join-bytes.js';
export { encodeClientFrame, ClientFrameParser } from './client-frame.js';
export { encodeServerFrame, ServerFrameParser } from './server-frame.js';
export { encodeFields } from './field-codec.js';
export { decodeFields } from './field-decoder.js';
export { fieldListSize, fieldListMinimumSize } from './field-list.js';
export { parseFieldList } from './field-notation.js';
export { clientMessageTable } from './client-messages.js';
export { serverMessageTable } from './server-messages.js';
export {
  encodeClientMessage,
  decodeClientMessage,
  encodeServerMessage,
  decodeServerMessage,
} from './message-codec.js';
